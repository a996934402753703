#pragma once

#include "shell/CarouseViewModel.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Holds the carousel's model; announces nothing of its own.
class HomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by ViewStore")
    Q_PROPERTY(orvane::CarouseViewModel* carouseViewModel READ carouseViewModel CONSTANT)

public:
    explicit HomeViewModel(QObject* parent = nullptr);

    CarouseViewModel* carouseViewModel() const { return carouseViewModel_; }

private:
    CarouseViewModel* const carouseViewModel_;
};

} // namespace orvane
