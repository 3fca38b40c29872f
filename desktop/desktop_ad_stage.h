#pragma once
// What the desktop plug-in shows where a device would show an advertisement: a full-screen card
// for a rewarded video (with its countdown), for an interstitial, a native advertisement, a video
// interstitial or a splash, and a strip for the banner. It reports to the game as the device's
// plug-in does, with messages to "AdManager", posted in order. Countdowns run on real time, so a
// stopped game clock does not hold them; the space bar skips a video to its end or closes a card.
// While a full-screen card is up the game is in the background, as on a device: its clock is held
// and it has had its pause notice.

#include <string>

#include "desktop/desktop_ad_settings.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Canvas;
class GameObject;
class Image;
class Label;
}  // namespace engine

class DesktopAdStage : public engine::Component {
public:
    ENGINE_COMPONENT(DesktopAdStage)

    // Over the game's loading mask.
    static constexpr int SORTING_ORDER = 32766;
    // A phone's 320 × 50 banner across the 720-unit portrait width.
    static constexpr float BANNER_WIDTH = 720;
    static constexpr float BANNER_HEIGHT = 112;

    enum class Phase { None, Loading, Playing, Finished, TimedCard };

    DesktopAdSettings settings;

    // A rewarded video: loads, starts, counts down, ends, closes.
    void RequestVideo(std::string situation);
    // A card of `type` (Interstitial, Native, VideoInterstitial, Splash) for its time.
    void ShowTimedCard(std::string type, std::string situation, double seconds);
    void ShowBanner(bool isTop);
    void HideBanner();
    // The space bar: a playing video to its end, a finished or timed card closed.
    void Skip();
    // The close cross: a video closed before its end gives no reward.
    void Close();
    // A click on the advertisement itself.
    void ClickAd();
    // The back key at the game's top level: as a phone's plug-in asks, "leave the game?".
    void AskToLeave();
    bool AskingToLeave() const;

    Phase CurrentPhase() const { return _phase; }
    static const char* PhaseName(Phase phase);
    // The advertisement on the card ("Video", "Interstitial", ...), empty when none.
    const std::string& ShowingType() const { return _type; }
    const std::string& Situation() const { return _situation; }
    double Remaining() const { return _remaining; }
    bool BannerShowing() const;

    void Update() override;
    void OnDestroy() override;

private:
    void Post(const char* method, const std::string& type) const;
    void Build();
    void BuildLeaveCard(engine::Transform* root);
    void ShowCard(bool shown);
    void Refresh();
    void EndVideo();
    void Finish();

    Phase _phase = Phase::None;
    std::string _type;
    std::string _situation;
    double _remaining = 0;
    double _length = 0;
    int _shownTexts = -1;  // the second and phase the card's texts were last written for

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::GameObject> _card;
    engine::Ref<engine::GameObject> _banner;
    engine::Ref<engine::Label> _title;
    engine::Ref<engine::Label> _caption;
    engine::Ref<engine::Label> _count;
    engine::Ref<engine::Label> _unit;
    engine::Ref<engine::Label> _situationText;
    engine::Ref<engine::Label> _hint;
    engine::Ref<engine::Image> _ring;
    engine::Ref<engine::GameObject> _closeButton;
    engine::Ref<engine::GameObject> _doneButton;
    engine::Ref<engine::GameObject> _leaveCard;
};
