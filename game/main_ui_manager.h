#pragma once
// The login scene: the WeChat login, the start button (the tutorial's entry), the test entry of the
// scripted mode, and the agreement line with its toggle and the two legal pages. The back key
// goes to the platform.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "framework/class_event.h"

namespace engine {
class GameObject;
}

class MainUIManager : public engine::Component {
public:
    ENGINE_COMPONENT(MainUIManager)

    static constexpr const char* BOUND_TOAST = "成功绑定微信";
    static constexpr const char* LOGIN_FAILED_TOAST = "微信登录失败，请重试";

    engine::Ref<engine::GameObject> btnWeiXin;  // the WeChat login button
    engine::Ref<engine::GameObject> agreeMark;  // the toggle's tick

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void WeiXinLogin();
    void OnLogin(const std::string& id);
    void GameStart();
    void VideoTest();
    void OnAgree();
    void OnUserInfo();
    void OnSecretInfo();

private:
    void ShowAgreement();

    VexFramework::ClassEvent<std::string>::Token _loginToken = 0;
};
