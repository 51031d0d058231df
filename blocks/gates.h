#pragma once

#include "block_environment.h"
#include "diagram.h"

namespace vexa {

// AND and OR with two to four boolean inputs: pin 0 is OUT, pins 1 to Num the inputs.
class TGate : public TCustomDiagramBlock {
public:
    static constexpr int kMinInputs = 2;
    static constexpr int kMaxInputs = 4;

    int Num() const { return num_; }
    // A value above four changes nothing; otherwise the height and the pins follow.
    void SetNum(int value);
    // The editor's "Add" and "Remove".
    void AddInput() { SetNum(num_ + 1); }
    void RemoveInput();

    void Draw(Painter& painter, const PixelRect& rect, int zoom) override;
    bool Stateless() const override { return true; }

protected:
    TGate();
    // The title and where its left edge sits, in percent of the width.
    virtual std::string_view Title() const = 0;
    virtual double TitleAt() const = 0;

private:
    void RebuildPins();

    int num_ = kMinInputs;
};

class TbAND final : public TGate {
public:
    explicit TbAND(const BlockEnvironment&) {}
    std::string_view ClassName() const override { return "TbAND"; }
    void Execute() override;

protected:
    std::string_view Title() const override { return "AND"; }
    double TitleAt() const override { return 35.0; }
};

class TbOR final : public TGate {
public:
    explicit TbOR(const BlockEnvironment&) {}
    std::string_view ClassName() const override { return "TbOR"; }
    void Execute() override;

protected:
    std::string_view Title() const override { return "OR"; }
    double TitleAt() const override { return 39.0; }
};

} // namespace vexa
