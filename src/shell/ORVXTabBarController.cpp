/*
 * Answers orientation queries from the router found in the bean container at each call, and passes
 * long presses to a stored block.
 */
#include "shell/ORVXTabBarController.h"

#include "core/registry/BeanContainer.h"
#include "shell/Router.h"

namespace orvane {

int ORVXTabBarController::supportedInterfaceOrientations() const
{
    const std::shared_ptr<Router> router = BeanContainer::shared().getBean<Router>();
    const std::optional<int> answer = router ? router->topSupportedInterfaceOrientations() : std::nullopt;
    // Covers both a missing router and a router without an answer.
    return answer.value_or(portraitOnly);
}

void ORVXTabBarController::onLongPress(QObject* recognizer) const
{
    if (onLongPressBlock_)
        onLongPressBlock_(recognizer);
}

} // namespace orvane

#include "moc_ORVXTabBarController.cpp"
