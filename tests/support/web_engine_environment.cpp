// Tests run as root and without a GPU: Qt WebEngine needs its sandbox off and software
// drawing. Set before main, so it holds whichever test first shows a document page.
#include <QByteArray>
#include <QtGlobal>

namespace {

const bool webEngineEnvironment = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Chromium inside Qt WebEngine frees some objects through a base type of another size, which
// AddressSanitizer reports as a new/delete size mismatch in that library; not our code.
extern "C" const char *__asan_default_options() {
    return "new_delete_type_mismatch=0";
}
#endif
