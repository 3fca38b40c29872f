#pragma once
// Who hears of every advertisement message after the advertisement front end; each takes the type.

#include <string_view>

class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdLoadStart(std::string_view type) = 0;
    virtual void OnAdLoadSuccess(std::string_view type) = 0;
    virtual void OnAdLoadFailed(std::string_view type) = 0;
    virtual void OnAdShow(std::string_view type) = 0;
    virtual void OnAdShowEnd(std::string_view type) = 0;
    virtual void OnAdClose(std::string_view type) = 0;
    virtual void OnAdClick(std::string_view type) = 0;
};
