#pragma once

class QObject;

// Installs Qt's own Japanese texts (standard buttons, the edit fields' menus, file dialogs)
// from Qt's translations folder, whatever the desktop's language: the programs speak
// Japanese throughout. False when they are not installed (the English texts stay).
bool installQtJapanese(QObject* owner);
