    ***** Units And Quantities *****

    ====
    Categories: MAIN DISH       beef            quick and easy

                                                                12
    a note on line seven          x



       1 1/2    cu    FLOUR
       2               EGGS
                      salt to taste
       1        TB    butter
       1        T     sugar
       1        tB    oil
       2        CL    garlic, minced
       1        me    ONION - CHOPPED
       1        Lg    eggplant, peeled and cubed in large pieces
       1        pd    ground beef
       1        0z    cheese
      12        OZ    noodles
        .33     pi    nutmeg
       3        zz    Something
       1        c
  1-1/2          c     x
    1/0         ja    pickles
  123456         sl    bread
    DIRECTIONS
    Mix.
    *** Rec
