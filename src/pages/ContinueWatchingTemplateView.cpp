#include "pages/ContinueWatchingTemplateView.h"

#include "pages/ContinueWatchingTemplate.h"

// The card family's template and view are declared whole in their headers. Their meta-objects
// compile here, in a batch that has parsed the headers already, rather than in a unit of their
// own.
#include "moc_ContinueWatchingTemplate.cpp"
#include "moc_ContinueWatchingTemplateView.cpp"
