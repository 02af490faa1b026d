#pragma once
// The skinned push button: one picture per visual state. Transparent parts of the
// pictures show the parent's pixels through the toolkit's own composition.
//
// The owner gives the pictures with SetStatePictures, creates the window with
// Window::Create(rect, parent, id) and connects clicked(). A picture given as a
// file is read the first time its state shows.
#include "image/PictureFile.h"
#include "widgets/Window.h"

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
    // The same with files, each read when its state first shows.
    void SetStatePictures(const PictureFile* normal, const PictureFile* hover, const PictureFile* pushing,
                          const PictureFile* sunken, const PictureFile* gray);
    // The sunken picture wins over every state while the flag is set.
    void SetSunken(bool sunken);

signals:
    // A press and a release over the button.
    void clicked();

protected:
    void OnPaint(QPainter& painter) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const PictureFile& ChosenPicture() const;
    void SetHover(bool hover);

    bool m_sunken = false;
    bool m_hover = false;
    // Held down and the pointer over the button: the pushing look.
    bool m_pressed = false;
    bool m_pressedInside = false;
    PictureFile m_normal, m_hoverPicture, m_pushing, m_sunkenPicture, m_gray;
};
