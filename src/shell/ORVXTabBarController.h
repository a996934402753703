#pragma once

#include <QObject>

#include <functional>

namespace orvane {

// The older layer's tab bar controller, kept for what it answers without a view of its own:
// its orientations are those of the top page of the registered Router, and a long press on
// its bar goes to onLongPressBlock. Nothing creates it.
class ORVXTabBarController : public QObject
{
    Q_OBJECT

public:
    // Told of a long press, with the recogniser that saw it.
    using LongPressBlock = std::function<void(QObject* recognizer)>;

    // The portrait orientation alone, as an orientation mask.
    static constexpr int portraitOnly = 2;

    using QObject::QObject;

    const LongPressBlock& onLongPressBlock() const { return onLongPressBlock_; }
    void setOnLongPressBlock(LongPressBlock block) { onLongPressBlock_ = std::move(block); }

    bool shouldAutorotate() const { return true; }
    // The registered Router's answer, else portrait only.
    int supportedInterfaceOrientations() const;
    // Does nothing without a block.
    void onLongPress(QObject* recognizer) const;

private:
    LongPressBlock onLongPressBlock_;
};

} // namespace orvane
