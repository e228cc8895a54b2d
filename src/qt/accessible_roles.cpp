#include "qt/accessible_roles.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace varnholt {
namespace {

// A radio or check item of a pop-up menu, checked or not. Qt 6.4's AT-SPI bridge drops the
// checkable state, so a plain menu item that is not checked sounds like a command: the item is a
// radio button or a check box, which screen readers know as checkable by their role.
class CheckableMenuItem : public QAccessibleObject, public QAccessibleActionInterface {
 public:
  CheckableMenuItem(QAction* action, QMenu* menu)
      : QAccessibleObject(action), action_(action), menu_(menu) {}

  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(menu_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? action_->text().remove(QLatin1Char('&')) : QString();
  }
  QAccessible::Role role() const override {
    return action_->actionGroup() != nullptr && action_->actionGroup()->isExclusive()
               ? QAccessible::RadioButton
               : QAccessible::CheckBox;
  }
  QAccessible::State state() const override;
  QRect rect() const override {
    const QRect place = menu_->actionGeometry(action_);
    return {menu_->mapToGlobal(place.topLeft()), place.size()};
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
  void doAction(const QString& name) override {
    if (action_->isEnabled() && actionNames().contains(name)) action_->trigger();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QAction* action_;
  QMenu* menu_;
};

QAccessible::State CheckableMenuItem::state() const {
  QAccessible::State state;
  state.checkable = true;
  state.checked = action_->isChecked();
  state.disabled = !action_->isEnabled();
  state.invisible = !menu_->isVisible() || !action_->isVisible();
  state.focused = menu_->activeAction() == action_;
  return state;
}

// The menu an action is an item of, if any.
QMenu* MenuOf(const QAction& action) {
  for (QObject* holder : action.associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(holder)) return menu;
  }
  return nullptr;
}

// The program's windows are plain widgets, which Qt describes as a client area ("filler").
QAccessibleInterface* ProgramInterface(const QString&, QObject* object) {
  if (auto* widget = qobject_cast<QWidget*>(object);
      widget != nullptr && widget->isWindow() &&
      widget->metaObject() == &QWidget::staticMetaObject) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  if (auto* action = qobject_cast<QAction*>(object); action != nullptr && action->isCheckable()) {
    if (QMenu* menu = MenuOf(*action)) return new CheckableMenuItem(action, menu);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleRoles() {
  static const bool installed = [] {
    QAccessible::installFactory(ProgramInterface);
    return true;
  }();
  (void)installed;
}

}  // namespace varnholt
