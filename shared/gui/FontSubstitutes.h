#pragma once

// Registers, for the ASCII and the Japanese spellings of the fonts the programs' templates and
// drawings name ("ＭＳ Ｐ明朝", "MS UI Gothic", "MS Shell Dlg", ...), the installed faces that
// stand in for them: the IPA fonts first, Noto CJK second. Without this every such request
// falls to the default sans face. Call once after the QApplication exists.
void registerFontSubstitutes();
