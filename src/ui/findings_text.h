#pragma once
// The shop check as the windows show it: a one-line caption ("Dílna: 3
// nálezy") and a hint that lists the findings.

#include <QString>

#include "shop/shop_check.h"

namespace ui {

// "Dílna: bez nálezů", "Dílna: N nálezů", or "Dílna: nelze přečíst" when a
// file could not be read.
QString findings_caption(const shop::FolderCheck& check);

// The findings one per line (at most `most`, then how many more), or the
// file error; rich text that keeps each line whole, for a tooltip.
QString findings_hint(const shop::FolderCheck& check, int most = 30);

}  // namespace ui
