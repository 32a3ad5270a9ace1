// The K204 title's four editions and their game ids: edition 0 is game 28, editions 1 to 3 are
// games 46, 62 and 64. The one table of them, for the pipeline and the client's models alike.
#pragma once

namespace K204Editions {

inline constexpr int gameIds[] = {28, 46, 62, 64};

// Editions 1, 2 and 3 stay; anything else is edition 0.
constexpr int normalEdition(int edition)
{
    return edition >= 1 && edition <= 3 ? edition : 0;
}

// The game id of normalEdition(`edition`).
constexpr int gameIdOfEdition(int edition)
{
    return gameIds[normalEdition(edition)];
}

// 46, 62 and 64 give editions 1, 2 and 3; anything else edition 0.
constexpr int editionOfGameId(int gameId)
{
    for (int edition = 1; edition <= 3; ++edition) {
        if (gameIds[edition] == gameId)
            return edition;
    }
    return 0;
}

} // namespace K204Editions

// Whether the game id is one of the four editions' (28, 46, 62 or 64).
constexpr bool isK204EditionId(int gameId)
{
    return gameId == K204Editions::gameIds[0] || K204Editions::editionOfGameId(gameId) != 0;
}
