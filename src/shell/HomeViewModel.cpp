/*
 * Makes the carousel's model as its child, so both go together.
 */
#include "shell/HomeViewModel.h"

namespace orvane {

HomeViewModel::HomeViewModel(QObject* parent)
    : QObject(parent)
    , carouseViewModel_(new CarouseViewModel(this))
{}

} // namespace orvane

#include "moc_HomeViewModel.cpp"
