#pragma once

#include <QUrl>

namespace qorvin {

// Whether `url` is an answer at the app's redirect address: the same scheme, host, port and
// path; the query carries the answer. Header-only, so the sign-in page's own program, which
// links no library of ours, checks with the same rule as the app.
inline bool isAtRedirectAddress(const QUrl &url, const QUrl &redirectUri) {
    return url.isValid() && redirectUri.isValid() &&
           url.scheme().compare(redirectUri.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(redirectUri.host(), Qt::CaseInsensitive) == 0 &&
           url.port() == redirectUri.port() && url.path() == redirectUri.path();
}

} // namespace qorvin
