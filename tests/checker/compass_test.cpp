// How far apart two directions lie and the turn from one to the other: round
// the circle, so that north is one place whether it is written 0 or 360 and
// a pipe just west of it is as near as one just east; up and down stand
// apart from every point of the compass.
#include <gtest/gtest.h>

#include "checker/compass.h"

namespace qor::test {
namespace {

TEST(Compass, DirectionsApartGoRoundTheCircle) {
    const struct {
        double a, b, apart;
    } cases[] = {
        {0, 360, 0},        {359.714, 0, 0.286}, {0, 359.714, 0.286}, {0.286, 359.714, 0.572},
        {350, 10, 20},      {10, 350, 20},       {90, 270, 180},      {0, 180, 180},
        {44.6, 45.4, 0.8},  {315, 45, 90},       {1, 181.5, 179.5},   {359.9, 180, 179.9},
        // Up and down are no compass points: their plain distance.
        {999, 999, 0},      {-999, -999, 0},     {999, 0, 999},       {360, 999, 639},
        {-999, 999, 1998},  {0, -999, 999},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(directionsApart(c.a, c.b), c.apart, 1e-9) << c.a << " and " << c.b;
        EXPECT_NEAR(directionsApart(c.b, c.a), c.apart, 1e-9) << c.b << " and " << c.a;
    }
}

TEST(Compass, TheTurnFromOneDirectionToAnotherIsClockwise) {
    const struct {
        double from, to, turn;
    } cases[] = {
        {0, 90, 90},       {90, 0, 270},      {270, 90, 180},  {90, 270, 180}, {359.8, 0.4, 0.6},
        {0.4, 359.8, 359.4}, {360, 0, 0},     {0, 360, 0},     {180, 180, 0},  {45, 44.9, 359.9},
        {999, 999, 0},     {90, 999, 909},    {-999, 0, 999},
    };
    for (const auto& c : cases) EXPECT_NEAR(directionTurn(c.from, c.to), c.turn, 1e-9) << c.from << " to " << c.to;
    // A turn never comes out at 360, however near to none it is.
    EXPECT_LT(directionTurn(1e-15, 0), 360);
    EXPECT_GE(directionTurn(1e-15, 0), 0);
}

TEST(Compass, ADirectionTurnedStaysOnTheCircle) {
    const struct {
        double direction, turn, turned;
    } cases[] = {
        {22.5, 90, 112.5},  {359.95, 90, 89.95}, {270, 90, 0},      {0.05, -0.05, 0},
        {0.05, -0.1, 359.95}, {10, -370, 0},     {44.6, 720, 44.6}, {999, 90, 999},  {-999, 270, -999},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(turnedBy(c.direction, c.turn), c.turned, 1e-9) << c.direction << " by " << c.turn;
}

} // namespace
} // namespace qor::test
