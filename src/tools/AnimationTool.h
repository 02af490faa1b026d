#pragma once
// The animation tool: the picked animation plays over a small copy of the
// decorated photo, in place of the whole composition; the pointer drops ripples
// into it. Nothing in the document changes.
#include "tools/AnimationPlayer.h"
#include "tools/PhotoTool.h"

#include <QTimer>

class AnimationTool : public PhotoTool {
    Q_OBJECT
public:
    explicit AnimationTool(PhotoDocument& document);
    ToolKind Kind() const override { return ToolKind::Animation; }

    void Activate() override { Prepare(); }
    void Deactivate() override { Stop(); }
    void Press(const ToolPointer& pointer) override;
    void Move(const ToolPointer& pointer) override;
    const QImage* Shown() const override { return &m_player.Frame(); }

    // The width of the window it plays in, which sizes its frames.
    void SetViewWidth(int width) { m_viewWidth = width; }
    // Makes the first frame from the decorated photo.
    void Prepare();
    // The animation picked by its panel index (-1 for none) starts.
    void Pick(int kind);
    void Start();
    void Stop() { m_timer.stop(); }
    // Plays on where it stopped, unless nothing is picked.
    void Resume();
    bool IsPlaying() const { return m_timer.isActive(); }
    int Picked() const { return m_player.Kind(); }
    void ClearPick() { m_player.SetKind(-1); }

private:
    AnimationPlayer m_player;
    QTimer m_timer;
    int m_viewWidth = 0;
};
