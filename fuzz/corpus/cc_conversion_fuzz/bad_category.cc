    ***** Toast *****

    ============================================================
    Categories: breakfast

    Prep time:  0:20              Cook time:  0:45  Servings:    1
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       2        sl    bread

    DIRECTIONS

    Toast the bread.

    *** Recipe exported from CC v1.5s ***
    ***** Broken *****

    ============================================================
    Category:   none

    Prep time:  0:20              Cook time:  0:45  Servings:    1
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1        c     tea

    DIRECTIONS

    Brew.

    *** Recipe exported from CC v1.5s ***
    ***** Never Read *****

    ============================================================
    Categories:

    Prep time:  0:20              Cook time:  0:45  Servings:    1
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1        c     milk

    DIRECTIONS

    Pour.

    *** Recipe exported from CC v1.5s ***
