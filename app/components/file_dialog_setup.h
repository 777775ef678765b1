#pragma once

class QFileDialog;

namespace qorvin {

// Prepares one of the toolkit's own file dialogs (not a native one) for our screens: sizes and
// dates in the interface language, and a size, within the screen, that shows every column of
// the detail view uncut. Call before the dialog is opened.
void prepareFileDialog(QFileDialog *dialog);

} // namespace qorvin
