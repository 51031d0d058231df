#include "module_tree_view.h"

#include "hardware_catalog.h"
#include "icons.h"
#include "library_tree.h"
#include "text_file.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace vexa {

namespace {

// Private to the designer: only the module tree produces it, so a drop that carries it comes
// from there.
const QString kModuleMimeType = QStringLiteral("application/x-vexaplc-hardware-module");

QByteArray SectionOf(const QTreeWidgetItem& item) {
    return item.data(0, ModuleTreeView::SectionRole).toByteArray();
}

} // namespace

std::optional<ModuleDrag> ReadModuleDrag(const QMimeData& data) {
    if (!data.hasFormat(kModuleMimeType)) {
        return std::nullopt;
    }
    QDataStream in(data.data(kModuleMimeType));
    QByteArray group;
    QByteArray module;
    in >> group >> module;
    if (in.status() != QDataStream::Ok) {
        return std::nullopt;
    }
    return ModuleDrag{group.toStdString(), module.toStdString()};
}

ModuleTreeView::ModuleTreeView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TreeView1");
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // A move would take the module out of the tree once the grid accepted it.
    setDefaultDropAction(Qt::CopyAction);
}

void ModuleTreeView::Load(const std::filesystem::path& hwTreeIni, const Catalog& hardwareIni) {
    clear();
    std::string bytes;
    try {
        bytes = ReadFileBytes(hwTreeIni);
    } catch (const FileError&) {
        return;
    }
    AddNodes(nullptr, ParseTree(bytes).roots, hardwareIni);
}

void ModuleTreeView::AddNodes(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes,
                              const Catalog& hardwareIni) {
    for (const TreeNode& node : nodes) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        item->setText(0, QString::fromStdString(Cp1251ToUtf8(node.text)));
        item->setData(0, SectionRole, QByteArray::fromStdString(node.text));
        item->setIcon(0, ModulePicture(ModuleIcon(hardwareIni, node.text)));
        AddNodes(item, node.children, hardwareIni);
    }
}

// The drag carries the module and its group; a group node has none to carry.
QMimeData* ModuleTreeView::mimeData(const QList<QTreeWidgetItem*>& items) const {
    auto* drag = new QMimeData;
    if (items.size() != 1 || items.front()->parent() == nullptr) {
        return drag;
    }
    const QTreeWidgetItem& item = *items.front();
    drag->setText(item.text(0));
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << SectionOf(*item.parent()) << SectionOf(item);
    drag->setData(kModuleMimeType, bytes);
    return drag;
}

} // namespace vexa
