    ***** Tea *****

    ============================================================
    Categories: DRINKS

    Prep time:  0:20              Cook time:  0:45  Servings:    2
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       2        ts    black tea
       2        c     boiling water

    DIRECTIONS

    Brew for four minutes.

    *** Recipe exported from CC v1.5s ***
    ***** Half Recipe *****

    ============================================================
    Categories: drinks

    Prep time:  0:20              Cook time:  0:45  Servings:    1
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1        c     milk
       1        T     honey

    DIRECTIONS

    Warm the milk.
    Stir in the honey.