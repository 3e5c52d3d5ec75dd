CC Export file - recipes of the Quillfen test kitchen

    ***** Apple Crumble *****

    ============================================================
    Categories: DESSERTS        fruit           Baking

    Prep time:  0:20              Cook time:  0:45  Servings:    6
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       6        me    apples - peeled and sliced
       3/4      c     ROLLED OATS
       1/2      cu    brown sugar
       4        TB    butter, cold
       1        T     cinnamon
                      pinch of salt

    DIRECTIONS

    Heat the oven. Lay the apples in a buttered dish.
    Rub the oats, sugar, butter, cinnamon and salt together
    until crumbly, scatter over the apples and bake until golden.

    *** Recipe exported from CC v1.5s ***

    ***** Garlic Bean Soup *****

    ============================================================
    Categories: SOUPS           beans

    Prep time:  0:20              Cook time:  0:45  Servings:    4
    Note: soak the beans in cold water overnight first.
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1 1/2    c     dried white beans
       3        cl    garlic, crushed
       2        qt    water
       1        lg    onion - diced
       2        bx    vegetable stock cubes
       .33       ts   black pepper
       1-1/2    ca    chopped tomatoes

    DIRECTIONS

    Simmer the beans in the water for an hour.
    Add everything else and simmer for 30 minutes more.
    Mash a few beans against the pot to thicken the soup.

    *** Recipe exported from CC v1.5s ***

    ***** Herb Omelette *****

    ============================================================
    Categories: Breakfast

    Prep time:  0:20              Cook time:  0:45  Servings:    2
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       3              eggs
       2        tb    milk
       1        pi    salt
       1        sl    ham, cut in strips
       1-1/2    0z    GRATED CHEESE
       1/4      c       chives

    DIRECTIONS

    Beat the eggs with the milk and salt.
    Cook in a hot buttered pan, fill with ham, cheese and chives, fold.

    *** Recipe exported from CC v1.5s ***

    ***** Lemon Shortbread *****

    ============================================================
    Categories: cookies

    Prep time:  0:20              Cook time:  0:45  Servings:   24
    Difficulty: easy              Oven: 350 F
    Source: our kitchen           Course: see categories
    Amount      Unit  Ingredient
    ----------- ----  ----------------------------
       1/2      pd    butter, soft
       2/3      c     sugar
       2 1/4    c     flour
       1        ea    lemon zest - finely grated

    DIRECTIONS

    Cream the butter and sugar, work in the flour and zest.
    Press into a tin, prick all over and bake slowly until pale gold.

    *** Recipe exported from CC v1.5s ***
