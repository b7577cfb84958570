/*
 * Builds page 3's widgets at fixed positions: the menu tree, the selected item's property fields,
 * the eight item buttons and two pop-up menus. Nothing here reacts to input; the accessors hand
 * the widgets and actions to the TreeEditor, which connects their behaviour. The tree's menu is
 * parented to the tree and carries the delete and move keys, which are bound to the tree. The
 * page's menu carries the new-item and undo keys, which are bound to the whole page. Since the
 * entries use WidgetWithChildrenShortcut, each key works only inside the widget its action is
 * added to.
 */
#include "ui/pages/structure_page.h"

#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/label_note.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

// Creates a named menu entry with one shortcut. Outside the open menu the key acts only once the
// caller also adds the action to a widget.
QAction* menuEntry(QMenu* menu, const QString& name, const QString& text, QKeySequence key) {
    QAction* a = menu->addAction(text);
    a->setObjectName(name);
    a->setShortcut(key);
    // The keys act while the focus is in the control carrying the menu or inside it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

} // namespace

StructurePage::StructurePage(FormBuilder& b, QWidget* page, const QString& previewFolder)
    : m_page(page) {
    m_helpButton =
        PageFrame(b, page, Page::Structure, QStringLiteral("Menu Tree - Structure Design"))
            .helpButton();

    // The geometry is in page coordinates, like that of every other control on the page.
    m_tree = new MenuTreeView(page);
    m_tree->setObjectName(QStringLiteral("MenuTree"));
    m_tree->setGeometry(51, 42, 646, 287);
    m_tree->setIndentation(19);
    m_tree->setMouseTracking(true); // hot tracking: the item under the mouse is highlighted
    m_tree->setAttribute(Qt::WA_Hover);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setAccessibleName(QStringLiteral("Menu tree"));
    // The selection stays visible when the tree loses the focus.
    QPalette p = m_tree->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               p.color(QPalette::Active, QPalette::Highlight));
    // Both the background and the text colour are copied, so highlighted text keeps its contrast.
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               p.color(QPalette::Active, QPalette::HighlightedText));
    m_tree->setPalette(p);

    QGroupBox* props = b.group(page, QStringLiteral("PropertiesGroup"),
                               QStringLiteral(" Selected Item Properties "), {56, 336, 393, 137});
    // One hint serves both label fields.
    const QString labelHint =
        QStringLiteral("Menu lable/title (Use minus sign in both languages to get a seperator");
    QLineEdit* label1 = m_label1 =
        b.plainEdit(props, QStringLiteral("ItemLabel1"), {8, 32, 185, 21}, {}, labelHint);
    b.label(props, QStringLiteral("Label Language 1"), {8, 16, 185, 15},
            Qt::AlignLeft | Qt::AlignVCenter, label1);
    QLineEdit* label2 = m_label2 =
        b.plainEdit(props, QStringLiteral("ItemLabel2"), {200, 32, 185, 21}, {}, labelHint);
    b.label(props, QStringLiteral("Label Language 2 (optional)"), {200, 16, 185, 15},
            Qt::AlignLeft | Qt::AlignVCenter, label2);
    QLineEdit* link = m_link = b.plainEdit(props, QStringLiteral("ItemLink"), {8, 72, 281, 21}, {},
                                           QStringLiteral("Hyperlink or javascript"));
    b.label(props, QStringLiteral("Link/Script"), {8, 56, 185, 15},
            Qt::AlignLeft | Qt::AlignVCenter, link);
    auto* target = m_target = new QComboBox(props);
    target->setObjectName(QStringLiteral("ItemTarget"));
    target->setEditable(true);
    // NoInsert keeps typed targets out of the drop-down list, which holds only the four standard
    // frame names.
    target->setInsertPolicy(QComboBox::NoInsert);
    target->setCompleter(nullptr); // a typed target stays as typed
    target->addItems({QStringLiteral("_blank"), QStringLiteral("_parent"), QStringLiteral("_self"),
                      QStringLiteral("_top")});
    // No entry is chosen and the text is empty, so no target shows until an item's fields are
    // filled.
    target->setCurrentIndex(-1);
    target->setEditText({});
    target->setGeometry(296, 72, 89, 21);
    b.label(props, QStringLiteral("Target"), {296, 56, 89, 15}, Qt::AlignLeft | Qt::AlignVCenter,
            target);
    // The line edit inside the editable combo gets the same accessible name as its label.
    target->lineEdit()->setAccessibleName(QStringLiteral("Target"));
    QLineEdit* image = m_image =
        b.plainEdit(props, QStringLiteral("ItemImage"), {8, 112, 297, 21}, {},
                    QStringLiteral("Image (GIF) used in to most buttons"));
    b.label(props, QStringLiteral("Image"), {8, 96, 32, 15}, Qt::AlignLeft | Qt::AlignVCenter,
            image);
    // The note shares the image label's row, aligned to its right end.
    QLabel* note = b.label(props,
                           QStringLiteral("Note: for preview, copy images to application dir or "
                                          "use absolute paths!"),
                           {40, 96, 345, 15}, Qt::AlignRight | Qt::AlignVCenter);
    note->setObjectName(QStringLiteral("ImageNote"));
    // The folder is shown with native separators, so it reads with backslashes on Windows.
    b.hint(note, QStringLiteral("The preview page is written to %1: images named relative to the "
                                "page are looked for from there.")
                     .arg(QDir::toNativeSeparators(previewFolder)));
    // In the image note's place while a label holds what the menu cannot carry.
    m_labelNote = new LabelNote(props, label1, label2, note);
    m_getImage =
        b.toolButton(props, QStringLiteral("GetImageButton"), {308, 111, 77, 22}, {},
                     QStringLiteral("Browse ..."), QStringLiteral("Browse for the item image"));

    QGroupBox* items = b.group(page, QStringLiteral("ButtonGroup"), QStringLiteral(" Items "),
                               {456, 336, 241, 137});
    // Each entry names the Buttons member it fills, so one loop creates and stores all eight
    // buttons.
    struct Button {
        QPushButton* Buttons::*member;
        const char* name;
        const char* caption;
        const char* hint;
    };
    static constexpr Button kLeft[] = {
        {&Buttons::newItem, "NewItem", "&New Item", "Add a new item on the same level"},
        {&Buttons::newSubItem, "NewSubItem", "N&ew SubItem", "Add a new item on a sublevel"},
        {&Buttons::loadItems, "LoadItems", "&Load Tree", "Load items tree"},
        {&Buttons::saveItems, "SaveItems", "&Save Tree", "Save the entire tree"},
    };
    static constexpr Button kRight[] = {
        {&Buttons::unfold, "UnfoldButton", "&Unfold All", "Unfold/Expand all submenus"},
        {&Buttons::fold, "FoldButton", "&Fold All", "Fold all submenus"},
        {&Buttons::deleteItem, "DeleteItem", "&Delete Item", "Delete selected Item"},
        {&Buttons::deleteAllItems, "DeleteAllItems", "Delete &all", "Delete ALL items"},
    };
    // Tab order: down the left column, then down the right one.
    for (int column = 0; column < 2; ++column) {
        for (int row = 0; row < 4; ++row) {
            const Button& button = column == 0 ? kLeft[row] : kRight[row];
            // Buttons sit at x 32 or 134 and at y 20 + row * 28. The fourth row starts at y 104,
            // and each 25-pixel button leaves 3 pixels before the next.
            m_buttons.*button.member = b.pushButton(
                items, QString::fromLatin1(button.name), QString::fromLatin1(button.caption),
                {column == 0 ? 32 : 134, 20 + row * 28, 75, 25}, QString::fromLatin1(button.hint));
        }
    }

    // Parented to the tree, the menu is destroyed with it.
    m_popupMenu1 = new QMenu(m_tree);
    m_popupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Entries& e = m_entries;
    e.deleteItem = menuEntry(m_popupMenu1, QStringLiteral("DeleteItem1"),
                             QStringLiteral("Delete Item"), QKeySequence(Qt::Key_Delete));
    // Del is added to the tree alone, so it deletes only while the focus is in the tree.
    m_tree->addAction(e.deleteItem);
    // F5, F6 and the undo keys are shown in the tree's menu, but the page's own entries take the
    // keys, the tree included: registering them twice would make the keys ambiguous.
    e.newItem = menuEntry(m_popupMenu1, QStringLiteral("Menu_NewItem"), QStringLiteral("New Item"),
                          QKeySequence(Qt::Key_F5));
    e.newSubItem = menuEntry(m_popupMenu1, QStringLiteral("Menu_NewSubItem"),
                             QStringLiteral("New SubItem"), QKeySequence(Qt::Key_F6));
    m_popupMenu1->addSeparator();
    // Keyboard moves: every shape of tree can be built without a mouse.
    e.moveUp = menuEntry(m_popupMenu1, QStringLiteral("Menu_MoveUp"), QStringLiteral("Move Up"),
                         QKeySequence(Qt::ALT | Qt::Key_Up));
    e.moveDown = menuEntry(m_popupMenu1, QStringLiteral("Menu_MoveDown"),
                           QStringLiteral("Move Down"), QKeySequence(Qt::ALT | Qt::Key_Down));
    e.moveIn =
        menuEntry(m_popupMenu1, QStringLiteral("Menu_MoveIn"),
                  QStringLiteral("Move into Item Above"), QKeySequence(Qt::ALT | Qt::Key_Right));
    e.moveOut =
        menuEntry(m_popupMenu1, QStringLiteral("Menu_MoveOut"),
                  QStringLiteral("Move out of Parent Item"), QKeySequence(Qt::ALT | Qt::Key_Left));
    // The move keys likewise act only inside the tree.
    for (QAction* move : {e.moveUp, e.moveDown, e.moveIn, e.moveOut})
        m_tree->addAction(move);
    m_popupMenu1->addSeparator();
    // Menus users already have: a page with the applet block, or a page's navigation list.
    e.importPage = m_popupMenu1->addAction(QStringLiteral("Import menu from page..."));
    e.importPage->setObjectName(QStringLiteral("Menu_ImportPage"));
    e.importNav = m_popupMenu1->addAction(QStringLiteral("Import navigation list..."));
    e.importNav->setObjectName(QStringLiteral("Menu_ImportNav"));
    m_popupMenu1->addSeparator();
    e.undo = menuEntry(m_popupMenu1, QStringLiteral("Menu_Undo"), QStringLiteral("Undo"),
                       QKeySequence(Qt::CTRL | Qt::Key_Z));
    e.redo = menuEntry(m_popupMenu1, QStringLiteral("Menu_Redo"), QStringLiteral("Redo"),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // For a scroll area, customContextMenuRequested gives the position in the viewport's
    // coordinates, hence the mapping through the viewport.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(
        m_tree, &QWidget::customContextMenuRequested, m_popupMenu1,
        [this](const QPoint& at) { m_popupMenu1->popup(m_tree->viewport()->mapToGlobal(at)); });

    // The page's own menu, parented to the page.
    m_popupMenu2 = new QMenu(page);
    m_popupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    e.newItem2 = menuEntry(m_popupMenu2, QStringLiteral("Menu_NewItem2"),
                           QStringLiteral("New Item"), QKeySequence(Qt::Key_F5));
    e.newSubItem2 = menuEntry(m_popupMenu2, QStringLiteral("Menu_NewSubItem2"),
                              QStringLiteral("New SubItem"), QKeySequence(Qt::Key_F6));
    m_popupMenu2->addSeparator();
    e.undo2 = menuEntry(m_popupMenu2, QStringLiteral("Menu_Undo2"), QStringLiteral("Undo"),
                        QKeySequence(Qt::CTRL | Qt::Key_Z));
    e.redo2 = menuEntry(m_popupMenu2, QStringLiteral("Menu_Redo2"), QStringLiteral("Redo"),
                        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    // This replaces the one shortcut set by menuEntry: redo answers Ctrl+Shift+Z and Ctrl+Y, and
    // the first is the one the menu shows.
    e.redo2->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Added to the page, these keys act anywhere on it, the tree included.
    for (QAction* entry : {e.newItem2, e.newSubItem2, e.undo2, e.redo2})
        page->addAction(entry);
    page->setContextMenuPolicy(Qt::CustomContextMenu);
    // Here the position is in the page's own coordinates.
    QObject::connect(
        page, &QWidget::customContextMenuRequested, m_popupMenu2,
        [this, page](const QPoint& at) { m_popupMenu2->popup(page->mapToGlobal(at)); });
}

} // namespace tarvinex::ui
