#include "webview_plugin/web_engine_view_factory.h"

#include <QOpenGLContext>
#include <QWebEngineSettings>
#include <QWebEngineView>

// Qt's process-wide share context, exported by Qt GUI but declared only in its private headers.
QOpenGLContext *qt_gl_global_share_context();
void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace qorvin {

namespace {

// The web engine shares textures with the window through the process-wide GL context. The app
// does not create that context at start (it would load the GL driver for every start), so it is
// made here, when the first document page appears and before any web view exists.
void ensureShareContext() {
    if (qt_gl_global_share_context())
        return;
    // Set even when no GL is available (offscreen): the engine expects the context object and
    // falls back to software drawing when it is not valid, as it does with Qt's own set-up.
    // Never deleted: Qt's registry keeps it to the end of the process, and it must outlive the
    // platform integration that the application object tears down before its children.
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
}

// The engine builds the accessibility tree of a document on Linux only when asked to; without
// it screen readers find an empty web page. Read once, when the engine starts.
void enableAccessibility() {
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace

QWidget *WebEngineViewFactory::createWebView(QWidget *parent) {
    enableAccessibility();
    ensureShareContext();
    auto *view = new QWebEngineView(parent);
    QWebEngineSettings *settings = view->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, true);
    return view;
}

} // namespace qorvin
