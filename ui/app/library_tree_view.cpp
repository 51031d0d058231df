/*
 * Fills a tree widget from the FBTree.ini outline and gives each entry the picture the catalogue
 * assigns it. Each picture number is also stored in the item so the expand and collapse handlers
 * can swap folder pictures. Load clears the tree, reads the file, parses it and adds entries
 * recursively, recording the reason whenever it returns false.
 */
#include "library_tree_view.h"

#include "icons.h"
#include "library_click.h"
#include "library_tree.h"
#include "text_file.h"

namespace vexa {

namespace {

void SetPicture(QTreeWidgetItem& item, int picture) {
    // The number is stored beside the icon because an icon cannot be compared; SwapFolderPicture
    // reads it back.
    item.setData(0, LibraryTreeView::PictureRole, picture);
    item.setIcon(0, LibraryPicture(picture));
}

// A group shows the open folder while expanded; an entry with a picture of its own keeps it.
void SwapFolderPicture(QTreeWidgetItem* item, int from, int to) {
    // Only items showing picture `from` change, so expanding turns 0 into 1 and collapsing turns 1
    // into 0, while entries with block pictures are left alone.
    if (item->data(0, LibraryTreeView::PictureRole).toInt() == from) {
        SetPicture(*item, to);
    }
}

} // namespace

LibraryTreeView::LibraryTreeView(QWidget* parent) : QTreeWidget(parent) {
    setObjectName("TreeView1");
    setHeaderHidden(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(this, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* item) { SwapFolderPicture(item, 0, 1); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* item) { SwapFolderPicture(item, 1, 0); });
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit EntryClicked(item->text(0)); });
}

bool LibraryTreeView::Load(const std::filesystem::path& fbTreeIni, const Catalog& catalog) {
    // The tree is cleared before reading, so a file that cannot be read leaves the view empty,
    // with the error text as the load problem.
    clear();
    loadProblem_.clear();
    std::string bytes;
    try {
        bytes = ReadFileBytes(fbTreeIni);
    } catch (const FileError& error) {
        loadProblem_ = QString::fromStdString(error.what());
        return false;
    }
    // The entries stay in the code page until they are shown, since the catalogue's section
    // names are in it too.
    const TreeLoad load = ParseTree(bytes);
    // Even an incomplete parse adds the entries it produced before the failing line, then the
    // reason is recorded.
    AddEntries(nullptr, load.roots, catalog);
    if (!load.complete) {
        loadProblem_ = QString("\"%1\", line %2: the entry is more than one level deeper than the "
                               "one before it")
                           .arg(QString::fromStdString(fbTreeIni.string()))
                           .arg(load.failedLine);
    }
    return load.complete;
}

void LibraryTreeView::AddEntries(QTreeWidgetItem* parent, const std::vector<TreeNode>& nodes,
                                 const Catalog& catalog) {
    for (const TreeNode& node : nodes) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
        // Only the shown text is converted to UTF-8; the raw code-page text is still used for the
        // catalogue lookup on the next line.
        item->setText(0, QString::fromStdString(Cp1251ToUtf8(node.text)));
        SetPicture(*item, LibraryEntryPicture(catalog, node.text));
        // Recursion follows the parsed nesting, so items appear depth first in file order.
        AddEntries(item, node.children, catalog);
    }
}

} // namespace vexa
