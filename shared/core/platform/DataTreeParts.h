#pragma once

#include <QString>

// What DataTree's implementation for each system gives the shared part.
namespace datatree {

// The machine's folder for shared documents when TESSEL_PUBLIC_DOCUMENTS does not name one, with
// machineRoot (ending with '/') in place of the machine-wide root.
QString machineDocumentsFolder(const QString& machineRoot);

} // namespace datatree
