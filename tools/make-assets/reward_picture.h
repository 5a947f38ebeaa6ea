#pragma once

#include <QImage>

namespace make_assets {

// The reward picture, 250 x 400: a sunny garden scene that the player uncovers a fifth (80 rows)
// at a time from the top: the sky with the sun, a balloon over the mountains, the cottage with
// its apple tree, the fence with sunflowers, and the meadow with a mug of beer at the front.
QImage rewardPicture();

}  // namespace make_assets
