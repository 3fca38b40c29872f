// The game scene's picture drawn through the retained layer is the picture drawn call by call:
// through the start banner, a drag, a clear and a dialog opening, every frame is drawn both ways
// and the pixels compared.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "game/game_data_manager.h"
#include "game/game_ui_manager.h"
#include "puzzle/block.h"
#include "puzzle/block_group.h"
#include "puzzle/board_model.h"
#include "puzzle/game_field.h"
#include "puzzle/game_save_data_manager.h"
#include "puzzle/square.h"
#include "tests/support/runtime_fixture.h"

namespace {

class RetainedFrameTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override {
        BootOnGameAssets();
        game_app::RegisterGameScene();
        _runtime->runtime->LoadFirstScene();
        // Each frame is drawn after its step, twice: the state is then the same for both drawings.
        Engine().Service<engine::RenderSystem>().SetRenderEveryFrame(false);
    }
    engine::Engine& Engine() { return _runtime->Engine(); }
    engine::Display& Screen() { return Engine().Service<engine::Display>(); }

    std::vector<uint32_t> Pixels() {
        engine::Display& d = Screen();
        std::vector<uint32_t> pixels(static_cast<size_t>(d.PixelWidth()) * static_cast<size_t>(d.PixelHeight()));
        EXPECT_EQ(SDL_RenderReadPixels(d.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       d.PixelWidth() * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }
    // One frame of play drawn with the layer, then the same state drawn call by call: the same pixels.
    void CheckedFrame(const std::string& what, int frame) {
        auto& render = Engine().Service<engine::RenderSystem>();
        Engine().Step(1.0 / 60);
        render.RenderNow();
        const std::vector<uint32_t> retained = Pixels();
        if (Screen().Composer().LayerCalls() > 0) ++layeredFrames;
        render.SetRetainedLayer(false);
        render.RenderNow();
        const std::vector<uint32_t> plain = Pixels();
        render.SetRetainedLayer(true);
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < plain.size(); ++i)
            if (retained[i] != plain[i] && differing++ == 0) first = i;
        EXPECT_EQ(differing, 0u) << what << ", frame " << frame << ": first at x " << first % 720 << ", y "
                                 << first / 720 << ": " << std::hex << retained[first] << " drawn as "
                                 << plain[first];
    }
    void CheckedFrames(const std::string& what, int n) {
        for (int i = 0; i < n; ++i) CheckedFrame(what, i);
    }
    void Pointer(engine::PointerPhase phase, engine::Vec3 world) {
        const engine::Vec3 screen = engine::Camera::Main()->WorldToScreenPoint(world);
        Engine().Service<engine::Input>().EnqueuePointer(phase, {screen.x, screen.y});
    }
    // Where a piece's origin goes for its top-left box cell to sit over square (row, col).
    static engine::Vec3 PieceOrigin(BlockGroup* piece, int row, int col) {
        const engine::Vec3 square = GameField::inst->boardField->TransformPoint(BoardModel::SquarePosition(row, col));
        const engine::Vec3 cell = BlockGroup::LargePosition(0, 0, piece->Data.row, piece->Data.column);
        return {square.x - cell.x, square.y - cell.y - piece->NextDragLift(), 0};
    }

    int layeredFrames = 0;
};

TEST_F(RetainedFrameTest, TheGameLooksTheSameWithTheLayerAsDrawnCallByCall) {
    // The start banner, from the scene's first frame to well past its end.
    CheckedFrames("start banner", 120);
    EXPECT_GT(layeredFrames, 60) << "the layer served the frames, not only the plain drawing";
    GameField* field = GameField::inst.Get();
    ASSERT_NE(field, nullptr);

    // A drag: the piece leaves the tray and follows the pointer over the board, then goes back.
    BlockGroup* piece = field->_cubeGroups.at(0).Get();
    ASSERT_NE(piece, nullptr);
    Pointer(engine::PointerPhase::Press, piece->GetTransform()->Position());
    CheckedFrames("drag: press", 3);
    for (int i = 0; i < 12; ++i) {
        Pointer(engine::PointerPhase::Move, PieceOrigin(piece, 2 + i % 4, 1 + i % 3));
        CheckedFrames("drag: move", 2);
    }
    Pointer(engine::PointerPhase::Release, piece->GetTransform()->Position() + engine::Vec3{0, -20, 0});
    CheckedFrames("drag: let go off the board", 40);

    // A clear: the top row is filled but for the piece's own cells there, and the piece dropped in.
    piece = field->_cubeGroups.at(1).Get();
    ASSERT_NE(piece, nullptr);
    std::vector<bool> pieceColumn(BoardModel::COLUMNS, false);
    for (const auto& cube : piece->cubes)
        if (cube->Delta.row == 0) pieceColumn[static_cast<size_t>(cube->Delta.col)] = true;
    for (int col = 0; col < BoardModel::COLUMNS; ++col)
        if (!pieceColumn[static_cast<size_t>(col)]) field->SquareAt(0, col)->SpwanBlock(BlockType::Normal, BlockColorType::blue);
    CheckedFrames("row filled", 4);
    const int32_t scoreBefore = GameSaveDataManager::Instance()->data.curScore;
    Pointer(engine::PointerPhase::Press, piece->GetTransform()->Position());
    CheckedFrames("clear: press", 2);
    for (int i = 0; i < 4; ++i) {
        Pointer(engine::PointerPhase::Move, PieceOrigin(piece, 0, 0));
        CheckedFrames("clear: move", 1);
    }
    Pointer(engine::PointerPhase::Release, PieceOrigin(piece, 0, 0));
    CheckedFrames("clear", 120);
    EXPECT_GT(GameSaveDataManager::Instance()->data.curScore, scoreBefore) << "the row was cleared";

    // A dialog opening: the game ends (too few points for a revival) and its dialog pops in.
    GameSaveDataManager::Instance()->data.curScore = 10;
    GameDataManager::inst->CheckOver(false);
    CheckedFrames("game over dialog", 150);
    EXPECT_GT(layeredFrames, 300);
}

}  // namespace

namespace {

// A renderer that resets its targets (a GPU driver's, on a lost device) loses the layer's pixels:
// the next frame composes it again instead of copying an empty texture.
TEST_F(RetainedFrameTest, ARenderTargetsResetComposesTheLayerAgain) {
    auto& render = Engine().Service<engine::RenderSystem>();
    for (int i = 0; i < 200; ++i) {
        Engine().Step(1.0 / 60);
        render.RenderNow();
    }
    ASSERT_GT(Screen().Composer().LayerCalls(), 0u);
    const auto steadyFrames = [&] {
        for (int i = 0; i < 6; ++i) {
            _runtime->runtime->Frame(1.0 / 60);
            render.RenderNow();
        }
    };
    const uint64_t composed = Screen().Composer().Compositions();
    steadyFrames();
    ASSERT_EQ(Screen().Composer().Compositions(), composed) << "a still screen keeps its layer";

    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    steadyFrames();
    EXPECT_GT(Screen().Composer().Compositions(), composed);
    CheckedFrame("after the reset", 0);
}

}  // namespace
