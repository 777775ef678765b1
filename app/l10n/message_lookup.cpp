#include "l10n/message_lookup.h"

namespace qorvin {

QString message(const char *key, const QString &englishDefault, const QStringList &args) {
    Q_UNUSED(key);
    // Until a catalogue is loaded every text is the English one.
    QString text = englishDefault;
    for (const QString &arg : args)
        text = text.arg(arg);
    return text;
}

} // namespace qorvin
