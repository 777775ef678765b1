#include "store/unreadable_text.h"

#include "l10n/s.h"

namespace qorvin {

QString headerProblemText(HeaderProblem problem) {
    const S s;
    switch (problem) {
    case HeaderProblem::none:
        return QString();
    case HeaderProblem::startOutOfRange:
        return s.overviewHeaderStartOutOfRange();
    case HeaderProblem::endsInsideHeader:
        return s.overviewHeaderEndsInside();
    case HeaderProblem::wrongFileVersion:
        return s.overviewHeaderWrongVersion();
    case HeaderProblem::cannotOpen:
        return s.overviewHeaderCannotOpen();
    case HeaderProblem::readError:
        return s.overviewHeaderReadError();
    }
    return s.overviewHeaderReadError();
}

QString manifestProblemText(ManifestProblem problem) {
    const S s;
    switch (problem) {
    case ManifestProblem::wrongShape:
        return s.manifestWrongShape();
    case ManifestProblem::notJson:
        return s.manifestNotJson();
    case ManifestProblem::unknownVersion:
        return s.manifestUnknownVersion();
    case ManifestProblem::notRegularFile:
        return s.manifestNotRegularFile();
    case ManifestProblem::tooLarge:
        return s.manifestTooLarge();
    case ManifestProblem::cannotRead:
        return s.manifestCannotRead();
    }
    return s.manifestWrongShape();
}

} // namespace qorvin
