#pragma once

#include <QAccessible>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>

// Qt sends accessibility updates only while the platform's accessibility is on, as it is when a
// screen reader listens. While this lives, it is on and every update goes to the handler.
class AccessibilityOn {
public:
    explicit AccessibilityOn(QAccessible::UpdateHandler handler) {
        QAccessible::installUpdateHandler(handler);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }
    ~AccessibilityOn() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    AccessibilityOn(const AccessibilityOn&) = delete;
    AccessibilityOn& operator=(const AccessibilityOn&) = delete;
};
