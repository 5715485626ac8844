-- A Cuora Neo scale's database as the tests play it: our own schema, just wide enough to take the
-- upload's statements with their exact argument lists and columns, so that a statement built
-- otherwise is refused as the scale would refuse it.

CREATE TABLE public.price_list (
  name text PRIMARY KEY
);

CREATE TABLE public.pricelist_version (
  pricelist_version_id text PRIMARY KEY,
  validfrom timestamp,
  validto timestamp
);

CREATE TABLE public.product (
  product_id bigint PRIMARY KEY,
  value text NOT NULL,
  name varchar(56) NOT NULL,
  p4 integer, p5 integer, p6 text, p7 text, p8 integer, p9 text, p10 integer, p11 text, p12 text,
  image_id text
);

CREATE TABLE public.product_price (
  pricelist text NOT NULL REFERENCES public.price_list (name),
  product_id bigint NOT NULL REFERENCES public.product (product_id),
  price numeric NOT NULL,
  PRIMARY KEY (pricelist, product_id)
);

CREATE TABLE public.image (
  image_id text PRIMARY KEY,
  isactive char(1) NOT NULL,
  created timestamp NOT NULL,
  createdby text NOT NULL,
  updated timestamp NOT NULL,
  updatedby text NOT NULL,
  name text NOT NULL,
  imageurl text,
  binarydata bytea,
  width integer,
  height integer,
  isproducticon char(1) NOT NULL,
  isproductimage char(1) NOT NULL,
  issupplierimage char(1) NOT NULL,
  isrsiimage char(1) NOT NULL,
  mimetype text,
  isadvertisingimage char(1) NOT NULL,
  iscompanyimage char(1) NOT NULL,
  ispreserveimage char(1) NOT NULL
);

CREATE FUNCTION public.merge_price_list(p_name text) RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.price_list (name) VALUES (p_name) ON CONFLICT DO NOTHING;
  INSERT INTO public.pricelist_version (pricelist_version_id) VALUES (p_name) ON CONFLICT DO NOTHING;
END $$;

CREATE FUNCTION public.merge_product(p_id bigint, p_value text, p_name text, p4 integer, p5 integer, p6 text,
                                     p7 text, p8 integer, p9 text, p10 integer, p11 text, p12 text)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.product (product_id, value, name, p4, p5, p6, p7, p8, p9, p10, p11, p12)
  VALUES (p_id, p_value, p_name, p4, p5, p6, p7, p8, p9, p10, p11, p12)
  ON CONFLICT (product_id) DO UPDATE SET value = EXCLUDED.value, name = EXCLUDED.name, p4 = EXCLUDED.p4,
    p5 = EXCLUDED.p5, p6 = EXCLUDED.p6, p7 = EXCLUDED.p7, p8 = EXCLUDED.p8, p9 = EXCLUDED.p9, p10 = EXCLUDED.p10,
    p11 = EXCLUDED.p11, p12 = EXCLUDED.p12;
END $$;

CREATE FUNCTION public.merge_product_price(p_pricelist text, p_id bigint, p_price numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO public.product_price (pricelist, product_id, price) VALUES (p_pricelist, p_id, p_price)
  ON CONFLICT (pricelist, product_id) DO UPDATE SET price = EXCLUDED.price;
END $$;

-- The tests' switch: while fallar_version is on, the version row refuses every update.
CREATE TABLE public.prueba_control (fallar_version boolean NOT NULL);
INSERT INTO public.prueba_control VALUES (false);

CREATE FUNCTION public.prueba_version_bloqueada() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (SELECT fallar_version FROM public.prueba_control) THEN
    RAISE EXCEPTION 'pricelist_version no admite cambios';
  END IF;
  RETURN NEW;
END $$;

CREATE TRIGGER prueba_version_bloqueada BEFORE UPDATE ON public.pricelist_version
  FOR EACH ROW EXECUTE FUNCTION public.prueba_version_bloqueada();
