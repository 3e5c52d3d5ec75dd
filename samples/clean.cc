CC Export file - two recipes that convert without loss

    ***** Porridge *****

    ============================================================
    Categories: BREAKFAST       oats

    Prep time:  0:05              Cook time:  0:10  Servings:    2
    Difficulty: easy              Oven: none
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1        c     rolled oats
       2        c     milk
       1        TB    honey

    DIRECTIONS

    Simmer the oats in the milk, stirring, for ten minutes.
    Serve with the honey.

    *** Recipe exported from CC v1.5s ***

    ***** Tomato Salad *****

    ============================================================
    Categories: SALADS          vegetables

    Prep time:  0:10              Cook time:  0:00  Servings:    4
    Difficulty: easy              Oven: none
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       4        lg    tomatoes, sliced
       1/2      ea    red onion, sliced thin
       2        TB    olive oil
       1/4      t     salt

    DIRECTIONS

    Lay the tomatoes and onion on a plate.
    Pour the oil over them and sprinkle with the salt.

    *** Recipe exported from CC v1.5s ***
