#include "device/views/page_messages.h"

#include "core/navigator_key.h"
#include "core/service_registry.h"

#include <QWidget>

namespace qorvin {

namespace {

RootContext *rootContext() {
    ServiceRegistry &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<NavigatorKey>())
        return nullptr;
    return registry.get<NavigatorKey>().currentContext();
}

} // namespace

QWidget *rootWindow(QWidget *fallback) {
    if (auto *root = dynamic_cast<QWidget *>(rootContext()))
        return root->window();
    return fallback->window();
}

void showPageMessage(const QString &text, bool isError) {
    if (RootContext *context = rootContext())
        context->showMessage(text, isError);
}

void showPageMessage(const QString &text, bool isError, std::chrono::milliseconds shownFor) {
    if (RootContext *context = rootContext())
        context->showMessageFor(text, isError, shownFor);
}

} // namespace qorvin
