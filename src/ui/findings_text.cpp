/*
 * Turns a shop folder check into the window's one-line caption and its tooltip, converting the
 * shop module's CP1250 strings to QString.
 */
#include "ui/findings_text.h"

#include <QStringList>

#include "ui/codec.h"

namespace ui {

QString findings_caption(const shop::FolderCheck& check) {
  if (check.error) return QStringLiteral("Dílna: nelze přečíst");
  return from_cp1250(shop::findings_summary(check.findings.size()));
}

QString findings_hint(const shop::FolderCheck& check, int most) {
  QStringList lines;
  if (check.error) {
    lines << error_text(*check.error);
  } else if (check.findings.empty()) {
    lines << QStringLiteral(
        "Kontrola souborů dílny nenašla nic, co by se četlo jinak, než je "
        "napsáno.");
  }
  const auto count = static_cast<int>(check.findings.size());
  // Findings are listed even after a read error. With 45 findings and most 30, findings 0..29 are
  // shown, then one line for the other 15.
  for (int i = 0; i < count && i < most; ++i) {
    lines << from_cp1250(shop::finding_line(check.findings[static_cast<std::size_t>(i)]));
  }
  if (count > most) lines << QStringLiteral("… a dalších %1 (vestra --check)").arg(count - most);
  // Each line is escaped before the join because the result is rich text; pre white-space keeps
  // long lines from wrapping.
  for (QString& line : lines) line = line.toHtmlEscaped();
  return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) +
         QStringLiteral("</p>");
}

}  // namespace ui
