#pragma once

#include "catalog.h"

#include <QTreeWidget>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class QMimeData;

namespace vexa {

struct TreeNode;

// A module dragged from the module tree: its group and its own node text, both code page bytes
// as HW.ini names its sections.
struct ModuleDrag {
    std::string group;
    std::string module;
};

// The module of a drag's data; none unless it comes from a module node of the module tree (a
// group node or anything else dragged in carries none).
std::optional<ModuleDrag> ReadModuleDrag(const QMimeData& data);

// The module tree of the hardware configurator: the groups and modules of HWTree.ini, each with
// the picture HW.ini gives it. Its nodes are read-only and can be dragged onto the hardware
// grid.
class ModuleTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // The item data role holding a node's text as the code page bytes of its section name.
    static constexpr int SectionRole = Qt::UserRole + 1;

    explicit ModuleTreeView(QWidget* parent = nullptr);

    // Replaces the nodes with those of `hwTreeIni`. A file that cannot be read leaves the tree
    // empty, a line more than one level deeper than the one before keeps the nodes before it;
    // neither is reported.
    void Load(const std::filesystem::path& hwTreeIni, const Catalog& hardwareIni);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    void AddNodes(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes,
                  const Catalog& hardwareIni);
};

} // namespace vexa
