#include "shell/ServerReachabilityForQml.h"

// The header declares its type whole; its meta-object compiles here.
#include "moc_ServerReachabilityForQml.cpp"
