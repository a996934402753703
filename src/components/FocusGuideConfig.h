#pragma once

#include "components/UIFocusHeading.h"

#include <QString>
#include <QUuid>

namespace orvane {

// A focus guide from one named view to another, kept by FocusManager under `identifier`.
struct FocusGuideConfig
{
    QUuid id = QUuid::createUuid();
    QString identifier;
    QString sourceView;
    QString destinationView;
    UIFocusHeading direction = UIFocusHeading::None;
};

} // namespace orvane
