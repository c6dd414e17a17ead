--  Package Ada of the Ada 95 source set: the parent of the predefined
--  library units.
package Ada is
   pragma Pure (Ada);
end Ada;
