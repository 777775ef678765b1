#pragma once

#include "router.h"

namespace qorvin {

class FirmwareCubit;
class SettingsCubit;

// The page of every route: signed-in pages inside the side navigation, pages without a
// transition with selectable texts.
RouterPages routePages(SettingsCubit &settings, FirmwareCubit &firmware);

// Lets the user select and copy the texts of a page (a label can opt out by setting the
// property "plainText" to true).
void makeTextsSelectable(QWidget *page);

} // namespace qorvin
