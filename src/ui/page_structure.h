#pragma once

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeView;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;

// Page 3, "3. Menu Structure": the menu tree, the selected item's fields, the item buttons and
// the two pop-up menus with their shortcut keys.
class StructurePage {
public:
    StructurePage(FormBuilder& builder, QWidget* page);

    QToolButton* helpButton() const { return m_helpButton; }
    QTreeView* tree() const { return m_tree; }
    QToolButton* getImageButton() const { return m_getImage; }
    QMenu* treeMenu() const { return m_popupMenu1; }
    QMenu* pageMenu() const { return m_popupMenu2; }

private:
    QToolButton* m_helpButton = nullptr;
    QTreeView* m_tree = nullptr;
    QToolButton* m_getImage = nullptr;
    QMenu* m_popupMenu1 = nullptr;
    QMenu* m_popupMenu2 = nullptr;
};

} // namespace tarvinex::ui
