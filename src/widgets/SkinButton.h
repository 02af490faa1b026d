#pragma once
// The skinned push button: one picture per visual state, drawn over its own copy
// of the parent's pixels, so that pictures with transparent parts sit cleanly on
// the skin. A click reaches the parent as WM_COMMAND (id, BN_CLICKED).
//
// The owner gives the pictures with SetStatePictures, creates the window with
// Window::Create(rect, parent, id), and refreshes the background with
// CopyBackground whenever the pixels under the button change.
#include "port/Window.h"

#include <QImage>

class SkinButton : public Window {
    Q_OBJECT
public:
    explicit SkinButton(QWidget* parent = nullptr);

    // Keeps copies of the five pictures. A picture that could not be read is
    // empty and shows nothing. A picture not given at all (nullptr) shows the
    // message of its slot and stops there: earlier slots are set, that one and
    // later ones are not.
    void SetStatePictures(const QImage* normal, const QImage* hover, const QImage* pushing, const QImage* sunken,
                          const QImage* gray);
    // The sunken picture wins over every state while the flag is set.
    void SetSunken(bool sunken);
    // `parentImage` holds the parent's whole client area in its client coordinates.
    void CopyBackground(const QImage& parentImage);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void OnPaint(QPainter& painter) override;
    void changeEvent(QEvent* event) override;

private:
    const QImage& ChosenPicture() const;
    bool PointerInside(LPARAM lParam) const;

    QImage m_background;
    bool m_sunken = false;
    bool m_backgroundPending = true;
    bool m_tracking = false;
    bool m_hover = false;
    // Held down and the pointer over the button: the pushing look.
    bool m_pressed = false;
    bool m_pressedInside = false;
    QImage m_normal, m_hoverPicture, m_pushing, m_sunkenPicture, m_gray;
};
