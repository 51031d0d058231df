#pragma once

#include "catalog.h"

#include <QString>
#include <QTreeWidget>

#include <filesystem>
#include <vector>

namespace vexa {

struct TreeNode;

// The block library at the left of the main window: the entries of FBTree.ini, each with the
// picture FB.ini gives it; a group shows an open folder while it is expanded. It only shows
// the library: a click is reported and the main window decides what it means.
class LibraryTreeView : public QTreeWidget {
    Q_OBJECT

public:
    // The item data role holding an entry's picture number (see LibraryPicture).
    static constexpr int PictureRole = Qt::UserRole + 1;

    explicit LibraryTreeView(QWidget* parent = nullptr);

    // Replaces the entries with those of `fbTreeIni` (Windows-1251 text). A file that cannot be
    // read, or a line more than one level deeper than the one before, keeps the entries read
    // so far and gives false; LoadProblem() then says what went wrong.
    bool Load(const std::filesystem::path& fbTreeIni, const Catalog& catalog);
    // Why the last load stopped, naming the file and the 1-based line; empty after a full load.
    QString LoadProblem() const { return loadProblem_; }

signals:
    // The entry's text as shown; the catalogue's own form of it is
    // Utf8ToCp1251(text.toStdString()).
    void EntryClicked(const QString& text);

private:
    void AddEntries(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes,
                    const Catalog& catalog);

    QString loadProblem_;
};

} // namespace vexa
