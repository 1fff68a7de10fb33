/*
 * Makes the UI framework's types known to the content system under the names that templates and
 * data refer to. RegisterUIFrameworkContent covers everything: it passes the library's component
 * registry to RegisterUIFrameworkComponents and then adds the data types to the library itself.
 * Both functions only register and create no objects.
 */
#include "ui/framework/UIFrameworkComponents.h"

#include "engine/content/ContentLibrary.h"
#include "ui/framework/UIConsentWindow.h"
#include "ui/framework/UIElementTweener.h"
#include "ui/framework/UIEmptyElement.h"
#include "ui/framework/UIFadingText.h"
#include "ui/framework/UIFillImage.h"
#include "ui/framework/UILoadingScreen.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIMessageBox.h"
#include "ui/framework/UIMoveToTarget.h"
#include "ui/framework/UISlotMachineDemo.h"
#include "ui/framework/UIMultipleImageButton.h"
#include "ui/framework/UIPointerEventHandler.h"
#include "ui/framework/UIPrivacyPolicyBanner.h"
#include "ui/framework/UIPrivacyPolicyWindow.h"
#include "ui/framework/UIPropagateEvents.h"
#include "ui/framework/UIScrollView.h"
#include "ui/framework/UIScrollViewSample.h"
#include "ui/framework/UISpaceConverter.h"
#include "ui/framework/UIWindowAnimator.h"
#include "ui/framework/UIWindowCatalog.h"
#include "ui/framework/UserConsentLocalization.h"

namespace game {

void RegisterUIFrameworkComponents(engine::ComponentRegistry& registry) {
    // Each string is the name a template gives as a component's "type", as with "UIElementTweener"
    // or "UIFadingText", so renaming a class must not change its string unless the content changes
    // too.
    registry.Register<UIManager>("UIManager");
    registry.Register<UIEmptyElement>("UIEmptyElement");
    // UIWindow has no include of its own in this list; its declaration arrives through one of the
    // other headers.
    registry.Register<UIWindow>("UIWindow");
    registry.Register<UIScrollView>("UIScrollView");
    registry.Register<UIPropagateEvents>("UIPropagateEvents");
    registry.Register<UIScrollViewSample>("UIScrollViewSample");
    registry.Register<UILoadingScreen>("UILoadingScreen");
    registry.Register<UIConsentWindow>("UIConsentWindow");
    registry.Register<UIPrivacyPolicyWindow>("UIPrivacyPolicyWindow");
    registry.Register<UIPrivacyPolicyBanner>("UIPrivacyPolicyBanner");
    registry.Register<UIMessageBox>("UIMessageBox");
    registry.Register<UISlotMachineDemo>("UISlotMachineDemo");
    registry.Register<UIWindowAnimator>("UIWindowAnimator");
    registry.Register<UIElementTweener>("UIElementTweener");
    registry.Register<UIFillImage>("UIFillImage");
    registry.Register<UISpaceConverter>("UISpaceConverter");
    registry.Register<UIPointerEventHandler>("UIPointerEventHandler");
    registry.Register<UIMultipleImageButton>("UIMultipleImageButton");
    registry.Register<UIFadingText>("UIFadingText");
    registry.Register<UIMoveToTarget>("UIMoveToTarget");
}

void RegisterUIFrameworkContent(engine::ContentLibrary& content) {
    RegisterUIFrameworkComponents(content.Components());
    // These are registered with the library and not with the component registry, because they are
    // data that is looked up by type and not attached to an object.
    content.RegisterDataType<UIWindowAnimationData>("UIWindowAnimationData");
    content.RegisterDataType<UIWindowCatalog>("UIWindowCatalog");
    content.RegisterDataType<UserConsentLocalization>("UserConsentLocalization");
}

}  // namespace game
