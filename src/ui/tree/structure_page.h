#pragma once

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;
class MenuTreeView;

// Page 3, "3. Menu Structure": the menu tree, the selected item's fields, the item buttons and
// the two pop-up menus with their shortcut keys. What they do is the TreeEditor's.
class StructurePage {
public:
    StructurePage(FormBuilder& builder, QWidget* page);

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

    // Item buttons and menu entries by name ("NewItem", "Menu_NewSubItem2", ...).
    QPushButton* button(const char* name) const;
    QAction* entry(const char* name) const;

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
};

} // namespace tarvinex::ui
