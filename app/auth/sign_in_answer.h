#pragma once

#include <QByteArrayView>
#include <QUrl>

namespace qorvin {

// One line the sign-in page's program writes: "loaded 1|0", "redirect URL" or "closed".
struct SignInAnswer {
    enum class Kind { loaded, redirect, closed, unknown };
    Kind kind = Kind::unknown;
    // loaded: whether the page loaded.
    bool loadedOk = false;
    // redirect: the address the provider sent the page to, read strictly (invalid when it is
    // not an address).
    QUrl redirect;
};

// Reads one line, with or without its line end. Anything else is `unknown`.
SignInAnswer readSignInAnswer(QByteArrayView line);

} // namespace qorvin
