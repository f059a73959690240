#pragma once
// Ready-made looks and moves for any view: borders and shadows, a circular crop, an endless spin, removable
// background gradients, rounded corners settable by name, embedding a view so it fills another, and the small
// shift of a form's container when the keyboard comes or goes. Main thread only.

#include <memory>

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Views/View.h"

// The name that marks the gradient layers added here, so setClearGradient() finds them again.
inline constexpr const char* GRADIENT_LAYER_MARK = "gradient";
// The key of the endless spin; adding the spin again replaces the running one.
inline constexpr const char* SPIN_ANIMATION_KEY = "linear";

// A 3-point border in the colour (the radius is not used by the border).
void setBorder(ui::View& view, const ui::Color& shadowColor, float shadowRadius = 3);
// Lays the view out and rounds it to half its width, clipping to the bounds.
void makeCircle(ui::View& view);
// A border of the colour and width with a shadow of the same colour around the current bounds.
void addShadowedBorder(ui::View& view, const ui::Color& color, double borderWidth);
// One full turn every `duration` seconds, until the animation is removed.
void rotate360Degrees(ui::View& view, double duration = 3);

// A gradient layer of the current bounds at the back of the view's layer, marked as a gradient. Vertical
// from `start` to `end` (0 top, 1 bottom), or horizontal (0 left, 1 right). Each call adds a layer.
void backgroundWithGradient(ui::View& view, const ui::Color& startColor, const ui::Color& endColor, double start = 0,
                            double end = 1, bool horizontally = false);
// The palette's first blue at the top to a deep blue (41, 60, 159) at the bottom.
void setBlueGradient(ui::View& view);
// Transparent white at the top to opaque white at the bottom.
void setTranslucentGradient(ui::View& view);
// Dark violet at the top to dark red at the bottom.
void setRedGradient(ui::View& view);
// Removes every marked gradient layer; other sublayers stay.
void setClearGradient(ui::View& view);

// True: a corner radius of 8 points; false: 0. Clipping is left as it is. The value read back is the one most
// recently assigned to any view (interface files only ever assign it).
void setRoundViewCorners(ui::View& view, bool round);
bool roundViewCorners();

// The view fills `container` and follows its size.
void addAsCustomViewToView(ui::View& view, ui::View& container);
// Moves the view's frame up by -movementDistanceY when the keyboard comes and back down when it goes,
// animated from the current state.
void animateTextFieldContainer(ui::View& view, bool keyboardMovingUp, double movementDistanceY = -24,
                               double duration = 0.3);
