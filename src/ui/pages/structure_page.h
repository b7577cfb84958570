#pragma once

class QAction;
class QString;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;
class LabelNote;
class MenuTreeView;

// Page 3, "3. Menu Structure": the menu tree, the selected item's fields, the item buttons and
// the two pop-up menus with their shortcut keys. What they do is the TreeEditor's.
class StructurePage {
public:
    // The " Items " group's buttons.
    struct Buttons {
        QPushButton* newItem = nullptr;
        QPushButton* newSubItem = nullptr;
        QPushButton* loadItems = nullptr;
        QPushButton* saveItems = nullptr;
        QPushButton* unfold = nullptr;
        QPushButton* fold = nullptr;
        QPushButton* deleteItem = nullptr;
        QPushButton* deleteAllItems = nullptr;
    };
    // The entries of the tree's menu (PopupMenu1) and of the page's menu (PopupMenu2, "...2").
    struct Entries {
        QAction* deleteItem = nullptr;
        QAction* newItem = nullptr;
        QAction* newSubItem = nullptr;
        QAction* moveUp = nullptr;
        QAction* moveDown = nullptr;
        QAction* moveIn = nullptr;
        QAction* moveOut = nullptr;
        QAction* importPage = nullptr;
        QAction* importNav = nullptr;
        QAction* undo = nullptr;
        QAction* redo = nullptr;
        QAction* newItem2 = nullptr;
        QAction* newSubItem2 = nullptr;
        QAction* undo2 = nullptr;
        QAction* redo2 = nullptr;
    };

    // previewFolder: where the preview page is written, named in the image note's hint.
    StructurePage(FormBuilder& builder, QWidget* page, const QString& previewFolder);

    QWidget* page() const { return m_page; }
    QToolButton* helpButton() const { return m_helpButton; }
    MenuTreeView* tree() const { return m_tree; }
    QToolButton* getImageButton() const { return m_getImage; }
    QMenu* treeMenu() const { return m_popupMenu1; }
    QMenu* pageMenu() const { return m_popupMenu2; }

    QLineEdit* itemLabel1() const { return m_label1; }
    QLineEdit* itemLabel2() const { return m_label2; }
    QLineEdit* itemLink() const { return m_link; }
    QComboBox* itemTarget() const { return m_target; }
    QLineEdit* itemImage() const { return m_image; }
    LabelNote* labelNote() const { return m_labelNote; }

    const Buttons& buttons() const { return m_buttons; }
    const Entries& entries() const { return m_entries; }

private:
    QWidget* m_page = nullptr;
    QToolButton* m_helpButton = nullptr;
    MenuTreeView* m_tree = nullptr;
    QToolButton* m_getImage = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QMenu* m_popupMenu2 = nullptr;
    QLineEdit* m_label1 = nullptr;
    QLineEdit* m_label2 = nullptr;
    QLineEdit* m_link = nullptr;
    QComboBox* m_target = nullptr;
    QLineEdit* m_image = nullptr;
    LabelNote* m_labelNote = nullptr;
    Buttons m_buttons;
    Entries m_entries;
};

} // namespace tarvinex::ui
