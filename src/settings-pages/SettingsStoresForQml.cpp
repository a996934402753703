#include "settings-pages/SettingsStoresForQml.h"

// The header declares every type of it whole. Their meta-objects compile here, in a batch that
// has parsed the headers already, rather than in a unit of their own.
#include "moc_SettingsStoresForQml.cpp"
