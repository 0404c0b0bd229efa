#include "ellipse_probe_cases.h"

namespace {

constexpr int kMinRadius = 2;
constexpr int kMaxRadius = 55;

// The surface for discs at its edges: smaller than the largest discs, so that
// those also cover it whole.
constexpr int kEdgeWidth = 64;
constexpr int kEdgeHeight = 48;

// How far in a disc sits from one edge of the surface, along one axis.
enum class Depth { Off, Sliver, Half, Quarter, OneCut };
constexpr Depth kDepths[] = {Depth::Off, Depth::Sliver, Depth::Half, Depth::Quarter, Depth::OneCut};

// The centre for a disc of radius r, which covers [centre - r, centre + r),
// at `depth` from the start (0) or the end (size) of an axis.
int CentreNearStart(Depth depth, int r) {
    switch (depth) {
        case Depth::Off:
            return -r;  // its last column is -1
        case Depth::Sliver:
            return -r + 1;  // its last column is 0
        case Depth::Half:
            return 0;
        case Depth::Quarter:
            return r / 2;
        case Depth::OneCut:
            return r - 1;  // only its first column is cut off
    }
    return 0;
}

int CentreNearEnd(Depth depth, int r, int size) {
    return size - CentreNearStart(depth, r);
}

int CentreInMiddle(int r, int size) {
    return size / 2 + (r & 1);
}

ProbeCase Disc(int width, int height, int centreX, int centreY, int r) {
    return {width, height, centreX - r, centreY - r, centreX + r, centreY + r};
}

void AddWholeDiscs(std::vector<ProbeCase>& cases) {
    for (int r = kMinRadius; r <= kMaxRadius; ++r) {
        for (int parity = 0; parity < 4; ++parity) {
            cases.push_back(
                Disc(2 * r + 7, 2 * r + 6, r + 3 + (parity & 1), r + 2 + (parity >> 1), r));
        }
    }
}

void AddDiscsAtEdges(std::vector<ProbeCase>& cases) {
    const int w = kEdgeWidth;
    const int h = kEdgeHeight;
    for (int r = kMinRadius; r <= kMaxRadius; ++r) {
        const int midX = CentreInMiddle(r, w);
        const int midY = CentreInMiddle(r, h);
        cases.push_back(Disc(w, h, midX, midY, r));
        for (Depth depth : kDepths) {
            const int left = CentreNearStart(depth, r);
            const int right = CentreNearEnd(depth, r, w);
            const int top = CentreNearStart(depth, r);
            const int bottom = CentreNearEnd(depth, r, h);
            cases.push_back(Disc(w, h, left, midY, r));
            cases.push_back(Disc(w, h, right, midY, r));
            cases.push_back(Disc(w, h, midX, top, r));
            cases.push_back(Disc(w, h, midX, bottom, r));
            cases.push_back(Disc(w, h, left, top, r));
            cases.push_back(Disc(w, h, right, top, r));
            cases.push_back(Disc(w, h, left, bottom, r));
            cases.push_back(Disc(w, h, right, bottom, r));
        }
    }
}

// Coordinates as far out as a disc of a flung body gets.
void AddFarDiscs(std::vector<ProbeCase>& cases) {
    const int far = 10000;
    const int centres[][2] = {{-far, -far}, {far, -far}, {-far, far},    {far, far},
                              {far, 24},    {32, -far},  {-far + 1, 25}, {31, far - 1}};
    for (int r : {2, 3, 21, 54, 55}) {
        for (const auto& centre : centres) {
            cases.push_back(Disc(kEdgeWidth, kEdgeHeight, centre[0], centre[1], r));
        }
    }
    // Surfaces that reach out there, so the discs show.
    const int length = far + 1;
    const int breadth = 24;
    for (int r : {2, 55}) {
        for (int parity = 0; parity < 2; ++parity) {
            const int along = far - 10 + parity;
            const int across = breadth / 2 + parity;
            cases.push_back(Disc(length, breadth, along, across, r));
            cases.push_back(Disc(breadth, length, across, along, r));
        }
    }
}

// Square boxes of odd side, whose centre lies on a pixel rather than between.
void AddOddSquares(std::vector<ProbeCase>& cases) {
    for (int side = 1; side <= 2 * kMaxRadius + 1; side += 2) {
        cases.push_back({side + 6, side + 5, 3, 2, 3 + side, 2 + side});
    }
}

}  // namespace

std::vector<ProbeCase> ProbeCases() {
    std::vector<ProbeCase> cases;
    AddWholeDiscs(cases);
    AddDiscsAtEdges(cases);
    AddFarDiscs(cases);
    AddOddSquares(cases);
    return cases;
}
