#pragma once

#include <QString>

namespace orvane {

// How a toast looks and how long it comes, stays and goes (seconds). It does nothing itself.
struct ORVXToastModel
{
    unsigned style = 0;
    QString iconName;
    QString title;
    QString content;
    double appearDuration = 0;
    double disappearDuration = 0;
    double stayDuration = 0;
};

} // namespace orvane
